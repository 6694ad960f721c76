#include "web/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "base/run_error.h"
#include "text/code_page_437.h"
#include "text/utf8.h"

namespace mervo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string iconvName(std::string_view name) {
  const bool number = !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
  return number ? "CP" + std::string(name) : std::string(name);
}

// One converter for the life of a lookup; iconv_t is a pointer-like handle.
class Converter {
 public:
  explicit Converter(const std::string& from) : handle_(iconv_open("UTF-8", from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // The UTF-8 of one byte; none when the code page leaves it undefined.
  // `incomplete` is set when the byte only begins a longer character.
  std::optional<std::string> convert(char byte, bool& incomplete) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {byte};
    char out[16];
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
      incomplete = errno == EINVAL;
      return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(outPointer - out));
  }

 private:
  iconv_t handle_;
};

[[noreturn]] void refuse(std::string_view name, std::string_view fileName, const std::string& why) {
  const std::string words = "codepage " + std::string(name) + " in " + std::string(fileName) + " " + why +
                            "; give a DOS code page such as 437, 850, 852 or 866.";
  throw RunError(kIllegalCall, words,
                 FailureFacts{.path = std::string(fileName),
                              .detail = why,
                              .kind = FailureKind::CodePageRefused,
                              .value = std::string(name)});
}

std::string utf8Of(char32_t code) {
  std::string out;
  appendUtf8(out, code);
  return out;
}

// C0 and C1 controls and DEL may not go into HTML as they are. The DOS code
// pages all show the same glyphs for 0x00 to 0x1F and 0x7F on a PC screen,
// those of code page 437; C1 controls, which only non-DOS code pages give,
// have no glyph.
std::string shown(std::uint8_t byte, const std::string& utf8) {
  const auto first = static_cast<unsigned char>(utf8.empty() ? 0 : utf8[0]);
  const bool c0 = utf8.size() == 1 && (first < 0x20 || first == 0x7F);
  const bool c1 = utf8.size() == 2 && first == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0;
  if (c0) return byte == 0 ? std::string(" ") : utf8Of(cp437ToUnicode(first));
  if (c1) return utf8Of(kReplacement);
  return utf8;
}

}  // namespace

CodePage CodePage::named(std::string_view name, std::string_view fileName) {
  const std::string from = iconvName(name);
  Converter converter(from);
  if (name.empty() || !converter.ok()) refuse(name, fileName, "is not one the C library's iconv knows");
  CodePage page;
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    bool incomplete = false;
    const auto utf8 = converter.convert(static_cast<char>(byte), incomplete);
    if (incomplete) refuse(name, fileName, "takes more than one byte per character");
    if (value < 0x80 && (!utf8 || *utf8 != std::string(1, static_cast<char>(byte))))
      refuse(name, fileName, "does not keep ASCII as it is");
    page.glyphs_[byte] = utf8 ? shown(byte, *utf8) : utf8Of(kReplacement);
  }
  return page;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) out += glyphs_[static_cast<unsigned char>(byte)];
  return out;
}

}  // namespace mervo
