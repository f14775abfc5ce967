// Fuzzes the scene and template reader. An input is a scene file, optionally followed by a line
// "//template" and a template file that the scene can name as "fuzz/t". The scene stands in for the
// Sandbox scene of the real assets (so the real templates, sprites and sounds are there too), is built
// into a runtime with the game's components, runs a few frames (one of them long enough
// to need several physics steps) and is drawn once. Besides the sanitizers' checks, every position
// must stay finite.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Renderer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kTemplateMarker = "\n//template\n";
  const size_t split = input.find(kTemplateMarker);
  auto owned = fuzz_support::MakeRuntime();
  engine::Runtime& runtime = *owned;
  runtime.GetResources().AddVirtualFile("scenes/Sandbox.json", std::string(input.substr(0, split)));
  if (split != std::string_view::npos)
    runtime.GetResources().AddVirtualFile("prefabs/fuzz/t.json",
                                          std::string(input.substr(split + kTemplateMarker.size())));
  auto renderer = std::make_unique<engine::Renderer>(runtime, engine::CreateSurfaceBackend(), false);
  engine::Renderer& drawn = *renderer;
  runtime.AddSystem(std::move(renderer));
  engine::Log::Clear();
  if (!runtime.LoadSceneNow("Sandbox")) return 0;
  for (int i = 0; i < 8; ++i) runtime.Frame(1.0f / 60);
  runtime.Frame(0.1f);
  fuzz_support::CheckPositionsFinite(runtime);
  drawn.DrawFrame();
  return 0;
}
