// The settings an import uses, as a value: the front end reads them once,
// when the operation starts (the automatic import: once for all five
// imports), so that they cannot change while it runs.
#pragma once

#include <string>

#include "importer/core/text_types.h"

namespace kit {

struct ImportSettings {
  // "Map van Kolvander?" as typed, in the legacy character set: how
  // messages name the folder.
  Cp850Text folder_text;
  // The same folder as the file system names it (the platform's file-name
  // encoding, not the legacy character set): what files are opened by.
  std::string folder_path;
  // The customer settings of the tab "Klanten" (customer_settings.h): the
  // items picked in "Waar" and "Wanneer" as texts (empty when nothing is
  // picked) and by number (counting from 1, 0 when nothing is picked), and
  // "Termijn" as typed, in the legacy character set.
  Cp850Text where_text;
  int where_no = 0;
  Cp850Text when_text;
  int when_no = 0;
  Cp850Text term_text;
};

}  // namespace kit
