// Every message that names a file, through the real programs: on Linux the
// folder and the file's name are joined by one "/", whatever separator the
// folder text ends in, and the message holds no backslash and no "//".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;

// One run and the text its output must hold. The function runs inside the test body on two new
// folders, and expected is set there because the folders' paths are not known before.
struct MessageCase {
  const char* name;
  // Prepares the folders and returns the run; sets expected to the path the
  // message must name, followed by the text behind it.
  std::function<ProcessResult(const ScratchFolder& kolvander, const ScratchFolder& mardo,
                              std::string& expected)>
      run;
};

// ASSERT leaves only this function, so a caller goes on after a failed sample; the test body looks
// at HasFatalFailure once run returns.
void WriteSample(const ScratchFolder& folder) {
  const ProcessResult sample = RunProgram(kSampleWriter, {folder.path().string(), "20", "3"}, "");
  ASSERT_EQ(sample.exit_code, 0) << sample.err;
}

ProcessResult Migrate(std::vector<std::string> rest) {
  std::vector<std::string> args = {"--waar",      "Domiciliering", "--wanneer",
                                   "Einde maand", "--termijn",     "30"};
  args.insert(args.end(), rest.begin(), rest.end());
  return RunProgram(kMigrate, args, "");
}

// The bytes go in first, while the file can still be written. The refusal rests on the permission
// bits, which root passes by, so the cases that use this need an ordinary user.
void MarkReadOnly(const std::string& file) {
  prep::testing::WriteWholeFile(file, {'o', 'u', 'd'});
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// plinda, its folder typed as text, with one legacy file missing.
MessageCase PlindaNotFound(const char* name, const char* missing, const char* folder_end) {
  // Captures by value, since the lambda runs long after this function has returned; the pointers
  // stay valid because the callers pass string literals.
  return {name, [=](const ScratchFolder& kolvander, const ScratchFolder&, std::string& expected) {
            WriteSample(kolvander);
            fs::remove(kolvander.File(missing));
            // Built without folder_end: whether the folder was typed as "x/", "x\" or "x", the
            // message must name x/Klan.dta.
            expected = kolvander.File(missing) + "  Niet te vinden";
            return RunProgram(kPlinda, {}, kolvander.path().string() + folder_end + "\n\n");
          }};
}

const MessageCase kCases[] = {
    {"PlindaOnAMissingFolder",
     [](const ScratchFolder&, const ScratchFolder&, std::string& expected) {
       expected = "/nonexist/Klan.dta  Niet te vinden";
       return RunProgram(kPlinda, {}, "/nonexist/\n\n");
     }},
    PlindaNotFound("PlindaWithoutKlan", "Klan.dta", "/"),
    PlindaNotFound("PlindaWithoutArti", "Arti.dta", "\\"),
    PlindaNotFound("PlindaWithoutAfre", "Afre99.dta", "/"),
    PlindaNotFound("PlindaWithoutRond", "Rond.dta", ""),
    {"PlindaOnAReadOnlyTransferFile",
     [](const ScratchFolder& kolvander, const ScratchFolder&, std::string& expected) {
       WriteSample(kolvander);
       // After WriteSample, so that plinda finds its legacy files and gets as far as creating this
       // one.
       MarkReadOnly(kolvander.File("WinArtik.dta"));
       expected = "cannot create " + kolvander.File("WinArtik.dta") + ": access denied";
       return RunProgram(kPlinda, {}, FolderText(kolvander) + "\n");
     }},
    {"MigrateOnAMissingFolder",
     [](const ScratchFolder&, const ScratchFolder& mardo, std::string& expected) {
       // Without a database the run could end on its absence instead.
       CreateMardoDb(mardo);
       expected = "/nonexist/Klan.dta  Niet te vinden";
       return Migrate({"/nonexist/", mardo.path().string()});
     }},
    {"MigrateOnAReadOnlyTransferFile",
     [](const ScratchFolder& kolvander, const ScratchFolder& mardo, std::string& expected) {
       WriteSample(kolvander);
       CreateMardoDb(mardo);
       MarkReadOnly(kolvander.File("WinKlant.dta"));
       expected = "cannot create " + kolvander.File("WinKlant.dta") + ": access denied";
       return Migrate({FolderText(kolvander), mardo.path().string()});
     }},
    {"TheImportOfAMissingTransferFile",
     [](const ScratchFolder& kolvander, const ScratchFolder& mardo, std::string& expected) {
       // The Kolvander folder stays empty; --transfer-only skips the conversion, so the import is
       // the first to miss the file.
       CreateMardoDb(mardo);
       expected = kolvander.File("WinKlant.dta") + " niet te vinden!";
       return Migrate({"--transfer-only", FolderText(kolvander), mardo.path().string()});
     }},
    {"TheImportOfAPartialTransferFile",
     [](const ScratchFolder& kolvander, const ScratchFolder& mardo, std::string& expected) {
       CreateMardoDb(mardo);
       // Three bytes, too few for a record. The expected text stops behind the colon, so the
       // reason that follows is left open.
       prep::testing::WriteWholeFile(kolvander.File("WinKlant.dta"), {1, 2, 3});
       expected = "Read error in " + kolvander.File("WinKlant.dta") + ": ";
       return Migrate({"--transfer-only", FolderText(kolvander) + "/", mardo.path().string()});
     }},
};

class MessagePath : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessagePath, NamesTheFileWithOneSlash) {
  ScratchFolder kolvander("message_path"), mardo("message_path_mardo");
  std::string expected;
  const ProcessResult run = GetParam().run(kolvander, mardo, expected);
  ASSERT_FALSE(HasFatalFailure());
  const std::string output = run.out + run.err;
  const std::size_t at = output.find(expected);
  ASSERT_NE(at, std::string::npos) << expected << "\n" << output;
  // With no line break before the match rfind gives npos, and npos + 1 wraps to 0, the start of
  // the output. With a break at 11 the line starts at 12.
  const std::size_t line_start = output.rfind('\n', at) + 1;
  // Only the line with the message is checked, so other output may hold slashes of its own. If no
  // line break follows, the length is huge and substr stops at the end.
  const std::string line = output.substr(line_start, output.find('\n', at) - line_start);
  EXPECT_EQ(line.find('\\'), std::string::npos) << line;
  EXPECT_EQ(line.find("//"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(EachMessage, MessagePath, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit::e2e
