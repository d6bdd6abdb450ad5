// The default error box: caption, critical icon, one OK button, never larger than the screen.
#pragma once

#include <QMessageBox>

class QPlainTextEdit;

class TErrorBox final : public QMessageBox {
    Q_OBJECT

public:
    TErrorBox(const QString& caption, const QString& text, QWidget* parent = nullptr);

    // The pane that shows the text wrapped and scrolling when the screen cannot hold it as a
    // label; null while the text fits.
    QPlainTextEdit* textPane() const { return pane_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool fitsAsLabel(const QRect& area) const;
    void showTextInPane(const QRect& area);

    QPlainTextEdit* pane_ = nullptr;
};
