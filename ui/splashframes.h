// The splash's frame arithmetic: each function takes what it needs and returns its result,
// changing none of its arguments.
#pragma once

#include <QImage>
#include <cstdint>

// The fade's frame: per channel, picture * (100 - weight) div 100 + copy * weight div 100, the two
// quotients truncated apart, with `copyWeight` capped at 100; rows from the top, over the rows and
// columns the two images share. The frame is 24-bit with the picture's size, device-pixel ratio
// and row padding; an image given in another format is read through a 24-bit copy.
[[nodiscard]] QImage FadeFrame(const QImage& picture, const QImage& screenCopy,
                               std::uint8_t copyWeight);

// `picture` drawn at `ratio`: each pixel repeated at whole ratios, smoothly resampled otherwise;
// the picture itself at ratio 1. The result is 24-bit and carries the ratio.
[[nodiscard]] QImage ScaledToDevice(const QImage& picture, qreal ratio);

// Where the top-left corner goes so that a window of `windowSize` is centred on a screen of
// `screenSize`: halves round to the even neighbour, no clamping.
[[nodiscard]] int CentredOrigin(int screenSize, int windowSize);
