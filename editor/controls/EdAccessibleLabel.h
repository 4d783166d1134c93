#pragma once

#include <QWidget>

#include <optional>

// A text or a progress that its window paints itself, laid over the painting for assistive
// technology only: it paints nothing, lets the mouse through and takes no focus. A progress
// reads as a progress bar with its value; a text as static text, its changes announced.
class CEdAccessibleLabel : public QWidget
{
    Q_OBJECT

public:
    explicit CEdAccessibleLabel(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    //! Makes the label a progress bar from 0 to maximum; the value is clamped to that range.
    void SetProgress(int value, int maximum = 100);
    const std::optional<int>& GetProgress() const { return m_progress; }
    int GetMaximum() const { return m_maximum; }

private:
    QString m_text;
    std::optional<int> m_progress;
    int m_maximum = 100;
};
