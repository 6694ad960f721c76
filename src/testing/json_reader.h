/*
 * Parses by recursive descent over a text it holds only as a view: document() asks read() for one
 * value, and nested values go back through read(), all sharing one position that only moves
 * forward. The result is a tree of Value nodes whose accessors throw when a node is of another
 * kind, so a test expecting the wrong shape stops there. parsed() is the entry for tests, turning
 * a parse exception into a test failure.
 */
#pragma once
// A small, strict JSON reader for the tests of the JSON copy: what does not
// parse fails the test, so that a file another tool could not read is
// caught.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/utf8.h"

namespace mervo::json_test {

// Declared ahead because the two aliases name Value while Value in turn points to them.
struct Value;
using Object = std::map<std::string, Value>;
using Array = std::vector<Value>;

// Arrays and objects sit behind shared pointers so that a Value can contain Values; a copied Value
// therefore shares its children with the original.
struct Value {
  // null, a boolean, a whole number, a string, an array, an object.
  std::variant<std::nullptr_t, bool, std::int64_t, std::string, std::shared_ptr<Array>,
               std::shared_ptr<Object>>
      data;

  bool isNull() const { return std::holds_alternative<std::nullptr_t>(data); }
  std::int64_t number() const { return std::get<std::int64_t>(data); }
  const std::string& text() const { return std::get<std::string>(data); }
  const Array& array() const { return *std::get<std::shared_ptr<Array>>(data); }
  const Object& object() const { return *std::get<std::shared_ptr<Object>>(data); }
  // A missing key throws std::out_of_range instead of adding an entry; use has() first where the
  // key is optional.
  const Value& operator[](const std::string& key) const { return object().at(key); }
  bool has(const std::string& key) const { return object().count(key) > 0; }
};

class Reader {
 public:
  // The text is not copied, so it must outlive the reader.
  explicit Reader(std::string_view text) : text_(text) {}

  // The one value `text` holds; throws std::runtime_error where it is not JSON.
  Value document() {
    Value value = read();
    blanks();
    if (at_ != text_.size()) fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    // The offset counts from 0 and tells where reading stands, so a bad character already taken
    // lies just before it.
    throw std::runtime_error(why + " at byte " + std::to_string(at_));
  }
  void blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r'))
      ++at_;
  }
  // Blanks before the character are skipped even when it does not match; the character itself is
  // consumed only on a match.
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected ") + c);
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  Value read() {
    blanks();
    if (at_ >= text_.size()) fail("no value");
    const char c = text_[at_];
    if (c == '{') return readObject();
    if (c == '[') return readArray();
    if (c == '"') return {readString()};
    // Only the prefix is compared: in "nullx" the word is taken and the "x" left over fails in the
    // caller.
    if (word("null")) return {nullptr};
    if (word("true")) return {true};
    if (word("false")) return {false};
    // Whatever starts no other kind ends up here and fails as a number, which is also how the "]"
    // after a trailing comma in "[1,]" is refused.
    return {readNumber()};
  }

  Value readObject() {
    auto object = std::make_shared<Object>();
    expect('{');
    if (!take('}')) {
      do {
        blanks();
        std::string key = readString();
        expect(':');
        // emplace keeps the first entry and reports the second, so a repeated key is an error and
        // not a silent overwrite.
        if (!object->emplace(key, read()).second) fail("key " + key + " twice");
      } while (take(','));
      expect('}');
    }
    return {object};
  }

  Value readArray() {
    auto array = std::make_shared<Array>();
    expect('[');
    if (!take(']')) {
      do array->push_back(read());
      while (take(','));
      expect(']');
    }
    return {array};
  }

  std::int64_t readNumber() {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // "007" is refused while "0" passes. A fraction is not read: "1.5" stops after the 1, and the
    // caller then fails on the point.
    if (at_ == start || (text_[start] == '0' && at_ > start + 1)) fail("not a whole number");
    return std::stoll(std::string(text_.substr(start, at_ - start)));
  }

  std::string readString() {
    if (at_ >= text_.size() || text_[at_] != '"') fail("expected a string");
    ++at_;
    std::string out;
    while (true) {
      if (at_ >= text_.size()) fail("string not closed");
      // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters
      // below; they are copied unchanged.
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return out;
      if (c < 0x20) fail("raw control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= text_.size()) fail("escape cut short");
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) fail("\\u cut short");
          const auto code = static_cast<char32_t>(std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16));
          at_ += 4;
          appendUtf8(out, code);
          break;
        }
        default:
          fail("unknown escape");
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// `text` parsed; a failure of the test (and a null value) where it is not JSON.
inline Value parsed(std::string_view text) {
  try {
    // Catching std::exception also covers what std::stoll and std::stoul throw, such as
    // out_of_range for a number too big for 64 bits.
    return Reader(text).document();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "not JSON: " << error.what();
    return {nullptr};
  }
}

}  // namespace mervo::json_test
