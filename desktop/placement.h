// Where a window's outer frame goes when it is shown: centred on a monitor, or carried over to
// another monitor at the same offset.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Centred on `monitor`, halves truncated, never above or left of its top-left corner.
QPoint CentredOn(const QRect& monitor, const QSize& outer);

// The place on `to` at the same offset from its top-left corner as `frame` has on `from`, pulled
// back where it would pass the right or bottom edge of `to`, but never past its left or top edge.
QPoint CarriedOver(const QRect& frame, const QRect& from, const QRect& to);
