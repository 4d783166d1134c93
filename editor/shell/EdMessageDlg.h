#pragma once

#include "EdImg.h"

#include <QDialog>

class CEdImgButton;

// A result for the player in the skin's dialog style: the title band with a heading, the text
// below it, and the close button in the band. Return, Escape, Space, the button or a click on
// the box close it. Shown over the dimmed window like the other dialogs
// (EdRunModalOverLightBox).
class CEdMessageDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 326;
    static constexpr int kHeight = 120;

    CEdMessageDlg(const QString& heading, const QString& text, QWidget* parent);

    // The close button's name for assistive technology and its tooltip.
    void SetCloseText(const QString& text);
    QString GetHeading() const { return m_heading; }
    QString GetText() const { return m_text; }
    CEdImgButton* CloseButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_heading;
    QString m_text;
    CEdImg m_background;
    CEdImgButton* m_close;
};
