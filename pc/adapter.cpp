/*
 * Turns byte reads and writes on I/O ports into operations on the adapter's register devices, and
 * keeps here the registers without a device: miscellaneous output and the CGA and Hercules bytes.
 * HasPort decides by adapter kind which ports answer; In and Out go by port number, and Out looks
 * at the kind just for the two Hercules registers. Status reads run on a counter instead of time.
 * ShowsGraphics then picks the mode register that counts for the kind given to Reset.
 */
#include "adapter.h"

#include "video_ports.h"

namespace pc {

namespace {

constexpr std::uint8_t kStatusDisplayEnable = 0x01;
constexpr std::uint8_t kStatusRetrace = 0x08;
constexpr std::uint8_t kHerculesVsync = 0x80;

// One closed range, so a number between the two ends counts as answered even where In has no case
// for it and returns 0xFF.
bool IsEgaPort(std::uint16_t port) {
  return port >= port::kAttributeController && port <= port::kGraphicsData;
}

}  // namespace

void VideoAdapter::Reset(Adapter kind) {
  kind_ = kind;
  memory_.Reset(kind);
  crtc_.Reset();
  sequencer_.Reset();
  graphics_.Reset();
  attribute_.Reset();
  dac_.Reset();
  misc_output_ = 0x67;
  cga_mode_ = cga_colour_ = 0;
  hercules_mode_ = hercules_config_ = 0;
  // isMonochrome reads kind_, so this has to come after the new kind is stored above.
  crtc_port_ = isMonochrome() ? port::kMonoCrtcIndex : port::kColourCrtcIndex;
  status_reads_ = 0;
}

bool VideoAdapter::HasPort(std::uint16_t p) const {
  using namespace port;
  if (isEgaOrVga()) {
    if (IsEgaPort(p)) return true;
    // EGA and VGA answer at both the colour and the monochrome CRTC addresses, whichever pair
    // crtc_port_ currently names.
    return p == kColourCrtcIndex || p == kColourCrtcData || p == kColourStatus || p == kMonoCrtcIndex ||
           p == kMonoCrtcData || p == kMonoStatus;
  }
  if (kind_ == Adapter::Cga)
    return p == kColourCrtcIndex || p == kColourCrtcData || p == kCgaModeControl || p == kCgaColourSelect ||
           p == kColourStatus;
  // Hercules and the plain monochrome adapter share this list; on the latter, Out drops writes to
  // the two Hercules ports.
  return p == kMonoCrtcIndex || p == kMonoCrtcData || p == kHerculesModeControl || p == kMonoStatus ||
         p == kHerculesConfiguration;
}

std::uint8_t VideoAdapter::ReadStatus() {
  // Each read moves the beam on: retrace and display-enable alternate, so
  // a program waiting for either edge always sees it.
  ++status_reads_;
  // A status read makes the attribute port expect an index next; programs do this before writing
  // an index and data pair.
  attribute_.ResetFlipFlop();
  bool retrace = status_reads_ % 2 == 0;
  // After Reset the first read gives 0x00 and the second 0x09; on a monochrome kind the pair is
  // 0x80 and 0x09.
  std::uint8_t value = retrace ? kStatusRetrace | kStatusDisplayEnable : 0;
  // Hercules: bit 7 is the inverted vertical sync.
  if (isMonochrome()) value = std::uint8_t(value | (retrace ? 0 : kHerculesVsync));
  return value;
}

std::uint8_t VideoAdapter::In(std::uint16_t p) {
  using namespace port;
  switch (p) {
    case kMonoCrtcIndex:
    case kColourCrtcIndex:
      return crtc_.index();
    case kMonoCrtcData:
    case kColourCrtcData:
      return crtc_.Read();
    case kMonoStatus:
    case kColourStatus:
      return ReadStatus();
    case kAttributeController:
      return attribute_.index();
    case kAttributeRead:
      return attribute_.ReadData();
    case kSequencerIndex:
      return sequencer_.index();
    case kSequencerData:
      return sequencer_.Read();
    case kGraphicsIndex:
      return graphics_.index();
    case kGraphicsData:
      return graphics_.Read();
    case kMiscOutputRead:
      return misc_output_;
    case kDacData:
      return dac_.ReadData();
    case kCgaModeControl:
      return cga_mode_;
    case kCgaColourSelect:
      return cga_colour_;
    default:
      return 0xFF;
  }
}

void VideoAdapter::Out(std::uint16_t p, std::uint8_t value) {
  using namespace port;
  switch (p) {
    case kMonoCrtcIndex:
    case kColourCrtcIndex:
      crtc_.SelectIndex(value);
      break;
    case kMonoCrtcData:
    case kColourCrtcData:
      crtc_.Write(value);
      break;
    case kAttributeController:
      attribute_.Out(value);
      break;
    case kMiscOutputWrite:
      misc_output_ = value;
      break;
    case kSequencerIndex:
      sequencer_.SelectIndex(value);
      break;
    case kSequencerData:
      sequencer_.Write(value);
      break;
    case kGraphicsIndex:
      graphics_.SelectIndex(value);
      break;
    case kGraphicsData:
      graphics_.Write(value);
      break;
    case kDacReadIndex:
      dac_.SetReadIndex(value);
      break;
    case kDacWriteIndex:
      dac_.SetWriteIndex(value);
      break;
    case kDacData:
      dac_.WriteData(value);
      break;
    case kHerculesModeControl:
      if (kind_ == Adapter::Hercules) hercules_mode_ = value;
      break;
    case kHerculesConfiguration:
      if (kind_ == Adapter::Hercules) hercules_config_ = value;
      break;
    case kCgaModeControl:
      cga_mode_ = value;
      break;
    case kCgaColourSelect:
      cga_colour_ = value;
      break;
    default:
      break;
  }
}

bool VideoAdapter::ShowsGraphics() const {
  switch (kind_) {
    case Adapter::Vga:
    case Adapter::Ega:
      return attribute_.graphics();
    case Adapter::Cga:
      return cga_mode_ & kCgaModeGraphics;
    case Adapter::Hercules:
      return hercules_mode_ & kHerculesModeGraphics;
    case Adapter::Mono:
      return false;
  }
  return false;
}

}  // namespace pc
