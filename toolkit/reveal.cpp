// Reveal effects.
//
// Not built yet: no effect draws anything.
#include "toolkit/reveal.h"

namespace toolkit {

void DissolveCellsFromPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint8_t /*sourcePage*/,
                           int /*type*/) {}
void DissolveStripsFromPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint8_t /*sourcePage*/,
                            int /*type*/) {}
void SnakeColumnsFromPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint8_t /*sourcePage*/,
                          int /*type*/) {}
void SnakeRowsFromPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint8_t /*sourcePage*/,
                       int /*type*/) {}
void SweepColumnsFromPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint8_t /*sourcePage*/,
                          int /*type*/) {}
void SweepLinesFromPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint8_t /*sourcePage*/,
                        int /*type*/) {}

int DissolveCellsFromSlot(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*type*/,
                          std::uint8_t /*fillColour*/, int /*bitsPerPixel*/) {
  return 0;
}

int DissolveStripsFromSlot(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*type*/,
                           std::uint8_t /*fillColour*/, int /*bitsPerPixel*/) {
  return 0;
}

int SnakeColumnsFromSlot(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*type*/,
                         std::uint8_t /*fillColour*/, int /*bitsPerPixel*/) {
  return 0;
}

int SnakeRowsFromSlot(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*type*/,
                      std::uint8_t /*fillColour*/, int /*bitsPerPixel*/) {
  return 0;
}

int SweepColumnsFromSlot(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*type*/,
                         std::uint8_t /*fillColour*/, int /*bitsPerPixel*/) {
  return 0;
}

int SweepLinesFromSlot(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*type*/,
                       std::uint8_t /*fillColour*/, int /*bitsPerPixel*/) {
  return 0;
}

int RevealAtOnce(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint8_t /*sourcePage*/) {
  return 0;
}

void RevealSlotAtOnce(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

}  // namespace toolkit
