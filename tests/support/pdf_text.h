#pragma once

#include <cstdio>
#include <string>

namespace dorvena::testing {

// pdftotext's text of a PDF file, pages split by form feeds; empty when
// there is none. The test's build names the program in DORVENA_PDFTOTEXT.
// options: more of pdftotext's, as "-bbox" for each word's box in HTML.
inline std::string PdfText(const std::string& pdf, const std::string& options = "") {
  const std::string command =
      "'" DORVENA_PDFTOTEXT "' -enc UTF-8 " + options + " '" + pdf + "' - 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      text.append(buffer, got);
    }
    pclose(pipe);
  }
  return text;
}

}  // namespace dorvena::testing
