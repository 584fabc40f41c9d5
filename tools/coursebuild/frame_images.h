// The pictures of a course's frames from PNG files: each image is
// quantised to the palette of its graphics mode and written in the picture
// format by the toolkit's encoder, on a stand-in PC of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "coursebuild.h"

namespace coursebuild {

// Reads every frame's `image` file (relative to `folder`) and puts the
// encoded picture into the frame: its bytes, header byte 5 and the
// picture words (x, y, width, height). Throws with a message on a file
// that cannot be read or a mode that is not a graphics mode it knows.
void EncodeFrameImages(Course& course, const std::filesystem::path& folder);

// One PNG file as the picture bytes of a frame in the mode, and its size.
std::vector<std::uint8_t> EncodePngPicture(const std::filesystem::path& file, int mode, int x, int y,
                                           int& width, int& height);

}  // namespace coursebuild
