#include "lists/user_list_writer.h"

#include <string>

namespace mervo {

namespace {

constexpr std::string_view kDashes = "-------------------------";
constexpr std::string_view kValueStart = ": ";

// A password's text is at most its whole 16-byte field, so one run of
// stars covers every mask.
constexpr std::string_view kStars = "****************";

// The protocol byte with one leading and one trailing blank removed: a
// blank leaves nothing.
std::string_view protocolText(const std::uint8_t& protocol) {
  if (protocol == ' ') return {};
  return {reinterpret_cast<const char*>(&protocol), 1};
}

}  // namespace

UserListWriter::UserListWriter(std::unique_ptr<OutputFile> file, ErrorLocation& location,
                               std::size_t flushThreshold)
    : file_(std::move(file)), location_(location), flushThreshold_(flushThreshold) {}

void UserListWriter::endOfLine() {
  if (text_.bytes().size() >= flushThreshold_) flush();
}

void UserListWriter::flush() {
  if (text_.bytes().empty()) return;
  file_->write(text_.bytes());
  text_.take();
}

void UserListWriter::close() {
  flush();
  file_->commit();
}

void UserListWriter::line(std::string_view text) {
  text_.endLine(text);
  endOfLine();
}

void UserListWriter::labelled(std::string_view label, std::string_view value) {
  text_.putZoned(label);
  text_.put(kValueStart);
  line(value);
}

void UserListWriter::twoColumns(std::string_view label, std::string_view value, std::string_view label2,
                                std::string_view value2) {
  text_.putZoned(label);
  text_.put(kValueStart);
  text_.putZoned(value);
  text_.putZoned(label2);
  text_.put(kValueStart);
  line(value2);
}

void UserListWriter::writeCard(std::int64_t recordNumber, const UserRecord& record) {
  line({});
  text_.put(kDashes);
  text_.put(" ");
  text_.put(numberText(recordNumber));
  text_.put(" ");
  line(kDashes);
  line({});

  text_.putZoned("Name");
  text_.put(kValueStart);
  text_.put(record.name());
  if (std::string_view aka = record.aka(); !aka.empty()) {
    text_.put(" AkA ");
    text_.put(aka);
  }
  line({});
  labelled("BirthDate", {});
  labelled("Location", record.location());
  labelled("Organization", record.organization());
  labelled("Home Phone", record.homePhone());
  labelled("Data Phone", record.dataPhone());
  labelled("Address1", record.address1());
  labelled("Address2", record.address2());
  location_.set(kLocationOutput);
  labelled("Address3", record.address3());
  line({});

  labelled("Comment", record.comment());
  labelled("Access", numberText(record.accessLevel()));
  labelled("Password", kStars.substr(0, record.password().size()));
  labelled("Flags", record.flags());
  std::uint8_t protocol = record.protocol();
  twoColumns("Language", record.language(), "UL Files", numberText(record.ulFiles()));
  twoColumns("Lines", numberText(record.lines()), "DL Files", numberText(record.dlFiles()));
  twoColumns("Protocol", protocolText(protocol), "UL KBytes", numberText(record.ulKBytes()));
  twoColumns("Calls", numberText(record.calls()), "DL KBytes", numberText(record.dlKBytes()));
  twoColumns("Messages", numberText(record.messages()), "Cps", numberText(record.cps()));
}

}  // namespace mervo
