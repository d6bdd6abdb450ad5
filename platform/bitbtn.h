// A push button with a two-image picture (normal, disabled) and a kind: none, help or close.
#pragma once

#include <QPixmap>
#include <QPushButton>

class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind WRITE setKind)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE setGlyph)

public:
    enum Kind { bkCustom, bkHelp, bkClose };
    Q_ENUM(Kind)

    explicit TBitBtn(QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // The help and close kinds bring their standard picture unless a glyph is set.
    void setKind(Kind kind);

    QPixmap Glyph() const { return glyph_; }
    // Two images side by side, normal then disabled; the bottom-left pixel's colour is transparent.
    void setGlyph(const QPixmap& glyph);

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // The click event of the definition: raised by every press except a close-kind one, which
    // closes the window instead.
    void Click(QObject* Sender);

private:
    // What a click does: Click, or for a close-kind button the window closed.
    void raiseClick();
    void applyGlyph(const QPixmap& glyph);

    Kind kind_ = bkCustom;
    QPixmap glyph_;
};
