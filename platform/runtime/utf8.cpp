/*
 * Measures and checks one UTF-8 sequence at the front of a text; the replacing loop steps by that
 * length, which is at least 1, so it reaches the end.
 */
#include "platform/runtime/utf8.h"

namespace dorvena {

Utf8Character NextUtf8Character(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {1, true};
  std::size_t length = 0;
  // The second byte's range rules out overlong forms, surrogates and code
  // points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return {i, false};
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // The byte that breaks the sequence is not counted, as it may start the next character: E2 41
    // gives length 1, and 41 is then read as A.
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return {i, false};
  }
  return {length, true};
}

std::string WellFormedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Character next = NextUtf8Character(text);
    out.append(next.valid ? text.substr(0, next.length) : "\xEF\xBF\xBD");
    text.remove_prefix(next.length);
  }
  return out;
}

}  // namespace dorvena
