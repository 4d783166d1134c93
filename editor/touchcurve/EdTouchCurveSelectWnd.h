#pragma once

#include "EdCurveChooser.h"
#include "EdImg.h"
#include "EdNameEdit.h"
#include "EdTouchCurveData.h"
#include "EdVelocityView.h"

#include <QBasicTimer>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class CEdCurveListView;
class CEdImgButton;
class CEdImgPicture;
class QMenu;

// Screen 0: the library of touch curves as tiles, three columns of three to a page. What is
// chosen, renamed, scrolled and sent is the chooser's (CEdCurveChooser); the window draws the
// tiles and the buttons and turns clicks and keys into the chooser's calls.
class CEdTouchCurveSelectWnd : public QWidget, private IEdCurveChooserHost
{
    Q_OBJECT

public:
    enum TimerId {
        kScrollTimer = CEdCurveChooser::kScrollTimer,
        kRenameTimer = CEdCurveChooser::kRenameTimer,
        kSendTimer = CEdCurveChooser::kSendTimer
    };
    // SetCurve modes: created, screen shown, memory switched, curve received from the instrument.
    enum CurveMode {
        kCreated = CEdCurveChooser::kCreated,
        kShown = CEdCurveChooser::kShown,
        kMemorySwitched = CEdCurveChooser::kMemorySwitched,
        kReceived = CEdCurveChooser::kReceived
    };
    enum Text { kTextNew, kTextDuplicate, kTextEdit, kTextDelete, kTextNext, kTextRename, kTextCount };
    // The texts of curve exchange and comparing, after the six above.
    enum ExchangeText {
        kTextImport,
        kTextExport,
        kTextExportAll,
        kTextSounding,
        kTextSoundingOther,
        kTextFileTypes,
        kExchangeTextCount
    };
    static QStringList DefaultExchangeTexts();
    // Holding it plays the curve chosen before; no command of this screen uses it.
    static constexpr Qt::Key kCompareKey = Qt::Key_B;
    // Clears the live velocity view.
    static constexpr Qt::Key kClearKey = Qt::Key_Escape;
    static constexpr int kLiveTimerId = 1045;
    static constexpr int kLivePeriodMs = 40;
    // How long after B's release a press still counts as the key repeating.
    static constexpr int kCompareReleaseMs = 60;

    static constexpr int kTilesPerPage = CEdCurveChooser::kTilesPerPage;
    static constexpr int kStripLeft = 45;
    static constexpr int kStripRight = 495;
    static constexpr int kStripTop = 50;

    explicit CEdTouchCurveSelectWnd(QWidget* parent = nullptr);
    ~CEdTouchCurveSelectWnd() override;

    // What the frame hands and asks for.
    virtual void SetCurve(CEdTouchCurveData* curve, int mode);
    // Stores the memory's curve into the chosen entry's file when the entry is editable.
    virtual void SaveCurrentCurve();
    virtual bool SendCurve();
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    virtual void SetTexts(const QStringList& texts);
    void RemoveUserCurves();
    //! A note from the instrument, for the live view on the chosen tile.
    void OnMidiNote(std::uint32_t packed);
    void SetExchangeTexts(const QStringList& texts);
    void SetVelocityViewTexts(const QStringList& texts);
    //! What the footer says sounds: the chosen curve, or the other one while the compare is held.
    QString SoundingText() const;
    const CEdVelocityView& VelocityView() const { return m_velocity; }
    void ClearVelocityView();
    //! One tick of the live view's repaint timer, as the platform delivers it.
    void OnLiveTimer();
    bool IsLiveTimerRunning() const { return m_liveTimer.isActive(); }
    //! B was released and the compare ends unless it is pressed again (the key repeating).
    bool IsCompareReleasePending() const { return m_compareReleaseTimer.isActive(); }
    //! The end of that wait, as the platform delivers it.
    void OnCompareReleaseTimer();
    //! The milliseconds of a monotonic clock for the markers' fading.
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }
    // Curve files, from the context menu or dropped on the screen.
    void OnImport();
    void OnExport();
    void OnExportAll();

    // The frame's commands on this screen, and the page buttons.
    void OnNew();
    void OnDuplicate();
    void OnEdit();
    void OnDelete();
    void OnRename();
    void OnNextPage();
    void OnPreviousPage();

    // What the window shows and has chosen, for the frame and for tests.
    CEdCurveChooser& Chooser() { return m_chooser; }
    const CEdCurveLibrary& Library() const { return m_chooser.Library(); }
    int GetChoice() const { return m_chooser.GetChoice(); }
    int GetChoice(int memory) const { return m_chooser.GetChoice(memory); }
    int GetCount() const { return m_chooser.Library().GetCount(); }
    CEdTouchCurveData* GetCurveAt(int index) const { return m_chooser.Library().GetCurveAt(index); }
    CEdTouchCurveData* GetCurve() const { return m_chooser.Curve(); }
    //! The chosen entry as assistive technology reads it: "Name (3/12)"; empty without one.
    QString GetValueText() const;
    const QStringList& GetTexts() const { return m_texts; }
    CEdNameEdit* GetRenameEdit() const { return m_renameEdit; }
    //! The tiles as one control: the focus and what assistive technology reads of them.
    CEdCurveListView* GetList() const { return m_list; }

    // Tile i's rectangle at the present scroll offset, and the tile at a point (-1 for none).
    QRect GetTileRect(int index) const;
    int TileAt(const QPoint& point) const;
    QRect GetPageDotRect(int page) const;

    // The context menu for a right click that hit `tile` (-1: empty space); the caller owns it.
    std::unique_ptr<QMenu> MakeContextMenu(int tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // IEdCurveChooserHost: the frame hosting the window.
    IEdDeviceAccess* Device() const override;
    std::optional<int> UserMemory() const override;

    void ConnectChooser();
    void Layout();
    void UpdateTooltips();
    void UpdateCommandButtons();
    void SetCommandLooks(bool room, bool editable);
    void InvalidateTiles();
    void OpenRenameField(int index, const QString& name);
    void CloseRenameField();
    void UpdateHover(const QPoint& point);
    void DrawTiles(QPainter& painter);
    void DrawPageDots(QPainter& painter);
    void DrawSidePanels(QPainter& painter);

    std::int64_t Now() const;
    void DrawVelocityView(QPainter& painter);

    CEdCurveChooser m_chooser;
    CEdVelocityView m_velocity;
    QBasicTimer m_liveTimer;
    QBasicTimer m_compareReleaseTimer;
    std::function<std::int64_t()> m_clock;
    QStringList m_exchangeTexts;
    QStringList m_velocityTexts;
    int m_hovered = -1;
    QPointer<CEdNameEdit> m_renameEdit;
    QStringList m_texts;

    CEdImgButton* m_newButton = nullptr;
    CEdImgButton* m_duplicateButton = nullptr;
    CEdImgButton* m_editButton = nullptr;
    CEdImgButton* m_deleteButton = nullptr;
    CEdImgButton* m_nextPageButton = nullptr;
    CEdCurveListView* m_list = nullptr;
    CEdImgPicture* m_separators[3] = {};
    CEdImg m_readOnlyMarker;
};
