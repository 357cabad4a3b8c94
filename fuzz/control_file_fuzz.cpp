// The control file reader on any bytes: every record is 58 bytes, a refusal gives none, and
// writing the records and reading them back gives the same records in the exact layout.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "control/ControlFile.hpp"
#include "control/ControlFileReader.hpp"
#include "control/ControlRecord.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ControlFileReading reading = ParseControlBytes(bytes);
  if (reading.status == ControlReadStatus::LineTooLong ||
      reading.status == ControlReadStatus::NotControlData) {
    FUZZ_CHECK(reading.records.empty());
    FUZZ_CHECK(reading.status == ControlReadStatus::NotControlData || reading.badLine >= 3);
    FUZZ_CHECK(!ControlReadMessage(reading).empty());
    return 0;
  }
  FUZZ_CHECK(reading.status == ControlReadStatus::Ok);
  // Content without a record opens only when it is empty or begins as a header.
  if (reading.records.empty()) FUZZ_CHECK(size == 0 || BeginsAsControlHeader(bytes));
  FUZZ_CHECK(reading.records.size() <= size / 2 + 1);
  for (const std::string& record : reading.records)
    FUZZ_CHECK(record.size() == CONTROL_RECORD_SIZE);
  // Whatever is not read by offset is told to the user, unless it is no more than a header.
  if (!reading.lenient) FUZZ_CHECK(reading.records == ParseControlFile(bytes));
  if (size > CONTROL_HEADER_SIZE && reading.records != ParseControlFile(bytes))
    FUZZ_CHECK(reading.lenient);

  const ControlFileReading again = ParseControlBytes(ComposeControlFile(0, reading.records));
  FUZZ_CHECK(again.status == ControlReadStatus::Ok);
  FUZZ_CHECK(!again.lenient);
  FUZZ_CHECK(again.records == reading.records);
  return 0;
}
