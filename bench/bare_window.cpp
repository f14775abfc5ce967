// The floor for launch time: a bare SDL program that opens a 1280×720 window the way the game does
// (a software renderer where there is no GPU, else an accelerated one with vsync), clears and presents
// one frame, and reports it on the line the game writes with SPARKROLL_BENCH=1, then waits for quit.
// launch_ratio.py starts it and the game in turn and divides their launch times.
//   bare_window
#include <SDL.h>

#include <cstdio>
#include <ctime>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                        720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    std::fprintf(stderr, "cannot make a renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 13, 15, 26, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "info: bench: first frame presented at monotonic %lld.%09ld\n",
               static_cast<long long>(now.tv_sec), now.tv_nsec);
  std::fflush(stderr);
  for (SDL_Event event; SDL_WaitEvent(&event);)
    if (event.type == SDL_QUIT) break;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
