// Fuzzes the save reader with arbitrary file contents. Besides the sanitizers' checks, whatever the
// reader accepts must survive a write and a second read unchanged (a null map comes back empty,
// since the writer stores a null map as an empty document).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Log.h"
#include "src/data/SaveCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::Result<sparkroll::DataSave> read =
      sparkroll::DecodeSaveDocument(std::span<const uint8_t>(data, size), "fuzz input");
  if (!read) return 0;
  sparkroll::DataSave expected = *read;
  if (!expected.levelsFinished) expected.levelsFinished.emplace();
  const std::vector<uint8_t> written = sparkroll::EncodeSaveDocument(*read);
  const engine::Result<sparkroll::DataSave> again = sparkroll::DecodeSaveDocument(written, "fuzz rewrite");
  if (!again || !(*again == expected)) std::abort();
  return 0;
}
