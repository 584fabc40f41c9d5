#include "adapter.h"

namespace pc {

namespace {

constexpr std::uint8_t kStatusDisplayEnable = 0x01;
constexpr std::uint8_t kStatusRetrace = 0x08;
constexpr std::uint8_t kHerculesVsync = 0x80;

bool IsEgaPort(std::uint16_t port) { return port >= 0x3C0 && port <= 0x3CF; }

}  // namespace

void VideoAdapter::Reset(Adapter kind) {
  *this = VideoAdapter();
  kind_ = kind;
  crtc_port_ = isMonochrome() ? 0x3B4 : 0x3D4;
  sequencer_[2] = 0x03;  // text addressing: planes 0 and 1
  sequencer_[4] = 0x03;
  graphics_[5] = 0x10;
  graphics_[6] = 0x0E;
  graphics_[8] = 0xFF;
  attribute_[0x12] = 0x0F;
  for (int i = 0; i < 16; ++i) attribute_[i] = std::uint8_t(i);
}

std::uint8_t VideoAdapter::ReadMemory(std::uint32_t linear) const {
  return window_[(linear - kWindowStart) % kWindowSize];
}

void VideoAdapter::WriteMemory(std::uint32_t linear, std::uint8_t value) {
  window_[(linear - kWindowStart) % kWindowSize] = value;
}

bool VideoAdapter::HasPort(std::uint16_t port) const {
  std::uint16_t p = port;
  if (isEgaOrVga()) {
    if (IsEgaPort(p)) return true;
    return p == 0x3D4 || p == 0x3D5 || p == 0x3DA || p == 0x3B4 || p == 0x3B5 || p == 0x3BA;
  }
  if (kind_ == Adapter::Cga) return p == 0x3D4 || p == 0x3D5 || p == 0x3D8 || p == 0x3D9 || p == 0x3DA;
  return p == 0x3B4 || p == 0x3B5 || p == 0x3B8 || p == 0x3BA || p == 0x3BF;
}

std::uint8_t VideoAdapter::ReadStatus() {
  // Each read moves the beam on: retrace and display-enable alternate, so
  // a program waiting for either edge always sees it.
  ++status_reads_;
  attribute_wants_data_ = false;  // reading the status resets the attribute flip-flop
  bool retrace = status_reads_ % 2 == 0;
  std::uint8_t value = retrace ? kStatusRetrace | kStatusDisplayEnable : 0;
  // Hercules: bit 7 is the inverted vertical sync.
  if (isMonochrome()) value = std::uint8_t(value | (retrace ? 0 : kHerculesVsync));
  return value;
}

std::uint8_t VideoAdapter::In(std::uint16_t port) {
  switch (port) {
    case 0x3B4:
    case 0x3D4: return crtc_index_;
    case 0x3B5:
    case 0x3D5: return crtc(crtc_index_);
    case 0x3BA:
    case 0x3DA: return ReadStatus();
    case 0x3C0: return attribute_index_;
    case 0x3C1: return attribute(attribute_index_ & 0x1F);
    case 0x3C4: return sequencer_index_;
    case 0x3C5: return sequencer(sequencer_index_);
    case 0x3CE: return graphics_index_;
    case 0x3CF: return graphics(graphics_index_);
    case 0x3CC: return misc_output_;
    case 0x3C9: {
      std::uint8_t v = dac_[dac_read_ % dac_.size()];
      dac_read_ = std::uint16_t((dac_read_ + 1) % dac_.size());
      return v;
    }
    case 0x3D8: return cga_mode_;
    case 0x3D9: return cga_colour_;
    default: return 0xFF;
  }
}

void VideoAdapter::Out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3B4:
    case 0x3D4: crtc_index_ = value; break;
    case 0x3B5:
    case 0x3D5: SetCrtc(crtc_index_, value); break;
    case 0x3C0:
      if (!attribute_wants_data_) {
        attribute_index_ = value;
      } else if ((attribute_index_ & 0x1F) < attribute_.size()) {
        attribute_[attribute_index_ & 0x1F] = value;
      }
      attribute_wants_data_ = !attribute_wants_data_;
      break;
    case 0x3C2: misc_output_ = value; break;
    case 0x3C4: sequencer_index_ = value; break;
    case 0x3C5: sequencer_[sequencer_index_ % sequencer_.size()] = value; break;
    case 0x3CE: graphics_index_ = value; break;
    case 0x3CF: graphics_[graphics_index_ % graphics_.size()] = value; break;
    case 0x3C7: dac_read_ = std::uint16_t(value * 3); break;
    case 0x3C8: dac_write_ = std::uint16_t(value * 3); break;
    case 0x3C9:
      dac_[dac_write_ % dac_.size()] = value & 0x3F;
      dac_write_ = std::uint16_t((dac_write_ + 1) % dac_.size());
      break;
    case 0x3B8:
      if (kind_ == Adapter::Hercules) hercules_mode_ = value;
      break;
    case 0x3BF:
      if (kind_ == Adapter::Hercules) hercules_config_ = value;
      break;
    case 0x3D8: cga_mode_ = value; break;
    case 0x3D9: cga_colour_ = value; break;
    default: break;
  }
}

}  // namespace pc
