// iconpng: rasterises the SVG app icon to a square PNG for desktops that want a bitmap icon.
// Uses SDL_image's own SVG reader (the same one the game uses), so the bitmap matches the window icon.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: iconpng IN.svg OUT.png SIZE\n");
    return 2;
  }
  const int size = std::atoi(argv[3]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "iconpng: SIZE must be between 16 and 1024 pixels\n");
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "iconpng: cannot open '%s': %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* image = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!image) {
    std::fprintf(stderr, "iconpng: cannot read '%s': %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const bool ok = image->w == size && image->h == size && IMG_SavePNG(image, argv[2]) == 0;
  if (!ok)
    std::fprintf(stderr, "iconpng: cannot write a %dx%d '%s': %s\n", size, size, argv[2], IMG_GetError());
  SDL_FreeSurface(image);
  return ok ? 0 : 1;
}
