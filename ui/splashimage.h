// TImage: shows a picture at its own size from its top-left corner, without scaling (a picture
// that carries a device-pixel ratio is drawn one image pixel to one device pixel).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ pixmap WRITE setPicture)
    Q_PROPERTY(bool DaviSize READ DaviSize WRITE setDaviSize)

public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture shown.
    const QImage& Picture() const { return picture_; }

    // Shares the pixels with `picture`; schedules a repaint.
    void setPicture(const QImage& picture);
    // Pictures from a window definition are held as 24-bit bitmaps, as they are stored.
    void setPicture(const QPixmap& picture);
    QPixmap pixmap() const { return QPixmap::fromImage(picture_); }

    // When set, the control takes its picture's size whenever a picture is assigned.
    bool DaviSize() const { return daviSize_; }
    void setDaviSize(bool on);

    QSize sizeHint() const override { return picture_.deviceIndependentSize().toSize(); }

    // Below 1 the picture is drawn that much opaque over nothing, in a translucent window, for the
    // compositor to blend over what is behind; 1 (the default) draws it as it is.
    qreal Opacity() const { return opacity_; }
    void setOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture at the opacity, alpha premultiplied.
    QImage translucent() const;

    QImage picture_;
    bool daviSize_ = false;
    qreal opacity_ = 1.0;
};
