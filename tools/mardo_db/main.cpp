// mardo-create-db FOLDER [--replace]: creates an empty Mardo.db in FOLDER.
#include <cstdio>
#include <cstring>

#include "create_mardo_db.h"
#include "mardo_schema.h"

int main(int argc, char* argv[]) {
  const char* folder = nullptr;
  bool replace = false;
  bool usage_error = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--replace") == 0)
      replace = true;
    else if (!folder)
      folder = argv[i];
    else
      usage_error = true;
  }
  if (!folder || usage_error) {
    std::fprintf(stderr, "usage: mardo-create-db FOLDER [--replace]\n");
    return 2;
  }
  const std::string error = kit::CreateMardoDatabase(
      folder, replace ? kit::ExistingDatabase::kReplace : kit::ExistingDatabase::kKeep);
  if (!error.empty()) {
    std::fprintf(stderr, "mardo-create-db: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s/%s created\n", folder, kit::kMardoFileName);
  return 0;
}
