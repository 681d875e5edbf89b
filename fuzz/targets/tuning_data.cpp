// The authored-data loader: the first byte picks one file of a copy of the shipped data
// folder, the rest replaces that file. Whatever it holds, the loader either loads the
// folder or refuses it with a message naming the file; nothing else may happen (no
// crash, no undefined behaviour, no hang, no runaway allocation).
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/targets/FuzzSupport.h"
#include "game/config/TuningData.h"

namespace {
constexpr std::array<const char*, 9> kFiles = {
    "game_settings.json", "progression_standard.json", "progression_brisk.json",
    "metadata.json",      "arena.json",                "tutorial.json",
    "notifications.json", "sounds.json",               "nicknames.txt"};

struct Folder {
  fuzzing::Scratch scratch;
  std::array<std::string, kFiles.size()> shipped;

  Folder() {
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
      std::ifstream in(std::string(STOMPFEST_SOURCE_DATA_DIR) + "/" + kFiles[i], std::ios::binary);
      shipped[i].assign(std::istreambuf_iterator<char>(in), {});
      scratch.Write(kFiles[i], shipped[i]);
    }
  }
};

Folder& Data() {
  static Folder folder;
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  Data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Folder& folder = Data();
  const std::size_t file = data[0] % kFiles.size();
  folder.scratch.Write(kFiles[file], fuzzing::TextOf(data + 1, size - 1));
  try {
    Quillon::TuningData::Load(folder.scratch.path());
  } catch (const Quillon::TuningDataError& error) {
    if (std::string(error.what()).rfind(folder.scratch.path() + "/", 0) != 0)
      fuzzing::Fail("a refusal does not name the file");
  }
  folder.scratch.Write(kFiles[file], folder.shipped[file]);
  return 0;
}
