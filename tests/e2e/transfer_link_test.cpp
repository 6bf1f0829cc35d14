// A link planted as the name of a transfer file is never written through,
// by plinda or by mardo-migrate (which runs plinda's passes): the run stops
// at that file with run-time error 5, the file the link points to keeps its
// bytes, nothing is made where a dangling link points, and the link stays.
// A hard link (the transfer file's name as a second name of another file)
// is a link too.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "importer/core/record_kinds.h"
#include "tests/e2e/e2e_support.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;
using prep::testing::ByteVector;
using prep::testing::ReadWholeFile;

constexpr int kCustomers = 20;
constexpr int kSeed = 5;

enum class Link {
  kToKlan,            // a symbolic link to the folder's own Klan.dta
  kDangling,          // a symbolic link to a name that is not there
  kSecondNameOfKlan,  // a hard link: Klan.dta's file under a second name
};

struct LinkCase {
  std::string transfer_file;  // without its leading backslash
  Link link;
  std::string Name() const {
    switch (link) {
      case Link::kToKlan:
        return transfer_file + ", to Klan.dta";
      case Link::kDangling:
        return transfer_file + ", dangling";
      case Link::kSecondNameOfKlan:
        return transfer_file + ", a second name of Klan.dta";
    }
    return transfer_file;
  }
};

// Each transfer file as each link: to a file (Kolvander's own Klan.dta, which
// a run that wrote through it would empty), dangling, and hard.
std::vector<LinkCase> EveryLinkCase() {
  std::vector<LinkCase> cases;
  for (const RecordKindInfo& kind : kRecordKinds) {
    const std::string name(kind.transfer_file.substr(1));
    for (const Link link : {Link::kToKlan, Link::kDangling, Link::kSecondNameOfKlan})
      cases.push_back({name, link});
  }
  return cases;
}

// A sample Kolvander folder with the case's link planted in it.
class PlantedLink {
 public:
  explicit PlantedLink(const LinkCase& c) : folder_("planted_link"), elsewhere_("link_target") {
    const ProcessResult sample = RunProgram(
        kSampleWriter, {folder_.path().string(), std::to_string(kCustomers), std::to_string(kSeed)},
        "");
    EXPECT_EQ(sample.exit_code, 0) << sample.err;
    link_ = folder_.path() / c.transfer_file;
    hard_ = c.link == Link::kSecondNameOfKlan;
    const bool dangling = c.link == Link::kDangling;
    target_ = dangling ? elsewhere_.path() / c.transfer_file : folder_.path() / "Klan.dta";
    if (!dangling) target_bytes_ = ReadWholeFile(target_.string());
    if (hard_)
      fs::create_hard_link(target_, link_);
    else
      fs::create_symlink(target_, link_);
  }

  // The folder as typed at plinda's prompt and given to mardo-migrate.
  std::string Folder() const { return folder_.path().string(); }
  std::string Report() const {
    return "Runtime error 5: cannot create " + link_.string() + ": it is a link, not a file";
  }
  void ExpectLeftAlone() const {
    if (hard_)
      EXPECT_TRUE(fs::equivalent(link_, target_));
    else
      EXPECT_EQ(fs::read_symlink(link_), target_);
    if (target_bytes_.empty())
      EXPECT_FALSE(fs::exists(target_)) << "created where the dangling link points";
    else
      EXPECT_EQ(ReadWholeFile(target_.string()), target_bytes_) << "written through the link";
  }

 private:
  ScratchFolder folder_, elsewhere_;
  fs::path link_, target_;
  bool hard_ = false;
  ByteVector target_bytes_;  // empty for a dangling link
};

TEST(TransferFileLinks, PlindaStopsWithRunTimeError5AndLeavesTheLinkAndItsTarget) {
  struct Started {
    LinkCase c;
    std::unique_ptr<PlantedLink> planted;
    std::unique_ptr<ChildProcess> plinda;
  };
  std::vector<Started> started;
  for (const LinkCase& c : EveryLinkCase()) {
    Started s{c, std::make_unique<PlantedLink>(c), nullptr};
    s.plinda = std::make_unique<ChildProcess>(kPlinda, std::vector<std::string>{});
    s.plinda->WriteInput(s.planted->Folder() + "\n");
    s.plinda->CloseInput();
    started.push_back(std::move(s));
  }
  for (Started& s : started) {
    SCOPED_TRACE(s.c.Name());
    const ProcessResult run = s.plinda->Finish();
    EXPECT_EQ(run.exit_code, 5) << run.out;
    EXPECT_EQ(run.err, s.planted->Report() + "\n");
    s.planted->ExpectLeftAlone();
  }
}

TEST(TransferFileLinks, MardoMigrateStopsInPlindasWordsAndLeavesNoMardoDb) {
  for (const LinkCase& c : EveryLinkCase()) {
    SCOPED_TRACE(c.Name());
    const PlantedLink planted(c);
    const ScratchFolder mardo("link_mardo");
    const ProcessResult run =
        RunProgram(kMigrate,
                   {"--waar", "Domiciliering", "--wanneer", "Einde maand", "--termijn", "30",
                    "--create", planted.Folder(), mardo.path().string()},
                   "");
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_NE(run.err.find(planted.Report() + "\n"), std::string::npos) << run.err;
    planted.ExpectLeftAlone();
    // The Mardo.db that --create made goes with the failed run.
    EXPECT_FALSE(std::filesystem::exists(MardoDbPath(mardo)));
  }
}

}  // namespace
}  // namespace kit::e2e
