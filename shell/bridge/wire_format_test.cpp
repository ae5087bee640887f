/*
 * Checks the base64 helpers and the wire conversion in both directions. This includes how
 * unreadable payloads, non-string headers and missing fields are handled.
 */
#include "bridge/wire_format.h"

#include <gtest/gtest.h>

#include "bridge/base64.h"

namespace jotlings::bridge {
namespace {

TEST(Base64, RoundTripsEveryByteValueAndEveryPaddingLength) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  // Lengths run 0 through 8, then 69, 130, 191 and 252, which covers every remainder modulo 3 and
  // so every padding length.
  for (size_t length = 0; length <= all.size(); length += (length < 8 ? 1 : 61)) {
    const Bytes part(all.begin(), all.begin() + static_cast<long>(length));
    EXPECT_EQ(base64_decode(base64_encode(part)), part) << length;
  }
  EXPECT_EQ(base64_encode({'M', 'a'}), "TWE=");
}

TEST(Base64, RejectsMalformedText) {
  for (const char* text : {"TWE", "TW=E", "T!E=", "====", "TWE=TWE="}) EXPECT_EQ(base64_decode(text), std::nullopt) << text;
}

TEST(WireFormat, ReadsNamedArgumentsAndRawPayloads) {
  const Caller caller{"main", "jotlings://localhost"};
  const Request plain = request_from_wire({{"group", "fs"}, {"command", "stat"}, {"args", {{"path", "/a"}}}}, caller);
  EXPECT_EQ(plain.id.text(), "fs|stat");
  EXPECT_EQ(plain.args["path"], "/a");
  // Without a "payload" key no payload is set, and the named arguments are used instead.
  EXPECT_FALSE(plain.payload);

  const Request raw = request_from_wire(
      {{"group", "fs"}, {"command", "write_text_file"}, {"payload", "AP8="}, {"headers", {{"path", "%2Fa"}, {"n", 1}}}},
      caller);
  ASSERT_TRUE(raw.payload);
  EXPECT_EQ(raw.payload->bytes, (Bytes{0x00, 0xFF}));
  EXPECT_EQ(raw.payload->headers.at("path"), "%2Fa");
  // Header "n" holds a number, so payload_from_wire drops it instead of converting it.
  EXPECT_FALSE(raw.payload->headers.contains("n")) << "headers are text";

  const Request broken = request_from_wire({{"group", "fs"}, {"command", "write_text_file"}, {"payload", "%%"}}, caller);
  // Decoding fails, so the payload stays empty and the missing body is left for the command to
  // reject.
  EXPECT_FALSE(broken.payload) << "an unreadable payload counts as none";
}

TEST(WireFormat, RejectsRequestsWithoutGroupOrCommand) {
  // There is one message per rejection path: not an object, no command, and a group of the wrong
  // type.
  for (const Json& message : {Json(1), Json({{"group", "fs"}}), Json({{"group", 1}, {"command", "x"}})}) {
    EXPECT_THROW(request_from_wire(message, {}), CommandError) << message;
  }
}

TEST(WireFormat, WritesEachKindOfAnswer) {
  // A null result still gives ok true with a null "result" field.
  EXPECT_EQ(answer_to_wire(Answer(Json(nullptr))), Json({{"ok", true}, {"result", nullptr}}));
  EXPECT_EQ(answer_to_wire(Answer(Bytes{'h', 'i'})), Json({{"ok", true}, {"bytes", "aGk="}}));
  EXPECT_EQ(answer_to_wire(Answer(Failure{"no"})), Json({{"ok", false}, {"error", "no"}}));
}

}  // namespace
}  // namespace jotlings::bridge
