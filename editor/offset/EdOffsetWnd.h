#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>

class CEdOffsetData;
class QKeyEvent;

// The key offset screen. For now it keeps what the frame hands it and shows the screen's
// background; the keyboard, the graph and the tools come with the screen itself.
class CEdOffsetWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CEdOffsetWnd(QWidget* parent = nullptr);

    virtual void SetTexts(const QStringList& texts);
    virtual void SetData(CEdOffsetData* offsets);
    virtual void InvalidateEditArea();
    // Sends the offsets changed since the last send.
    virtual void SendChangedKeys();
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    // A note-on or note-off from the instrument (status in bits 0-7).
    virtual void OnDeviceNote(std::uint32_t packed);

    const QStringList& GetTexts() const { return m_texts; }
    CEdOffsetData* GetData() const { return m_data; }

public slots:
    void OnUndo();
    void OnRedo();
    void OnReset();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_texts;
    CEdOffsetData* m_data = nullptr;
};
