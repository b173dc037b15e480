#pragma once
// A push button that looks like a hyperlink: coloured text on the dialog's face, underlined and
// in the hover colour while the mouse is over it, a hand cursor, an optional small image before
// the text, and a size that fits its content (computed when made and when the image changes).
// A mouse click or the space bar clicks it once; Enter never does, and never presses the
// dialog's default button either.

#include <QPixmap>
#include <QPushButton>
#include <cstdint>
#include <vector>

class CLinkButton : public QPushButton {
public:
    explicit CLinkButton(const QString& text = QString(), QWidget* parent = nullptr);

    // Loads the image strip of that resource number cut into images of the given size, the
    // mask colour (0x00BBGGRR) drawn transparent; 0 removes the image. Then fits the size.
    void SetBitmap(int resourceId, int imageWidth, int imageHeight, std::uint32_t maskColour);
    void SetImageIndex(int index);
    void SetImageGap(int pixels);
    // A multi-line button keeps its width and wraps its text in it; the height follows.
    void SetMultiLine(bool on) { m_multiLine = on; }
    // Fits the button to its text and image (done when made and by SetBitmap).
    void SizeToContent();

    void SetLinkColour(const QColor& colour) { m_linkColour = colour; update(); }
    void SetHoverColour(const QColor& colour) { m_hoverColour = colour; update(); }
    bool IsHovered() const { return m_hover; }
    QColor CurrentTextColour() const;

    QSize sizeHint() const override { return m_fitSize; }
    QSize minimumSizeHint() const override { return m_fitSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kMarginX = 3;
    static constexpr int kMarginY = 2;

    QColor m_linkColour{0, 0, 220};
    QColor m_hoverColour{32, 64, 255};
    bool m_hover = false;
    bool m_keyPressed = false;
    std::vector<QPixmap> m_images;
    QSize m_imageSize;
    int m_imageIndex = 0;
    int m_imageGap = 5;
    bool m_multiLine = false;
    QSize m_fitSize;
};
