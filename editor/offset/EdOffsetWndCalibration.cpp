// The offset window's calibration mode: its buttons, keys, clicks and drawing. What the mode
// measures and sends is CEdOffsetCalibration's.
#include "EdOffsetWnd.h"

#include "EdImgButton.h"
#include "EdOffsetGraph.h"

#include <QKeyEvent>
#include <QMouseEvent>

void CEdOffsetWnd::OnCalibrate()
{
    m_calibration.Toggle();
}

void CEdOffsetWnd::CancelCalibration()
{
    m_calibration.Cancel();
}

bool CEdOffsetWnd::ApplyCalibration()
{
    return m_calibration.Apply();
}

void CEdOffsetWnd::OnCalibrationActive(bool active)
{
    m_calibrateButton->SetActive(active);
    m_calibrateButton->update();
    m_applyButton->setVisible(active);
    // Undo, Redo and Reset wait for the mode to end.
    EnableUndoButton(!active && m_state.IsUndoOffered());
    EnableRedoButton(!active && m_state.IsRedoOffered());
    if (m_resetButton->IsEnabledLook() == active) {
        m_resetButton->SetEnabledLook(!active);
        m_resetButton->update();
    }
    UpdateValueText();
    update();
}

bool CEdOffsetWnd::CalibrationKeyDown(QKeyEvent* event)
{
    if (!IsCalibrating())
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        CancelCalibration();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ApplyCalibration();
        break;
    default:
        // The arrows and Ctrl+A would edit or select what is being measured.
        break;
    }
    return true;
}

void CEdOffsetWnd::CalibrationPress(QMouseEvent* event)
{
    const std::optional<EdKeyHit> hit = HitAt(event->position().toPoint());
    if (!hit)
        return;
    if (event->button() == Qt::LeftButton)
        m_calibration.ChooseReference(hit->key);
    else if (event->button() == Qt::RightButton)
        m_calibration.ToggleIncluded(hit->key);
}

EdCalibrationView CEdOffsetWnd::GetCalibrationView() const
{
    const CEdKeyCalibration& measurement = m_calibration.Measurement();
    const EdKeyValues preview = m_calibration.PreviewOffsets();
    EdCalibrationView view;
    for (int key = 0; key < CEdKeyCalibration::kKeyCount; ++key) {
        const auto k = static_cast<std::size_t>(key);
        view.samples[k] = measurement.GetSampleCount(key);
        const auto result = measurement.Result(key);
        if (!result)
            continue;
        const bool applied = measurement.IsApplied(key);
        view.marks[k] = result->trusted ? EdCalibrationView::Applied : EdCalibrationView::Untrusted;
        // An applied key shows what Apply writes; one left out what it would get if included.
        view.ghost[k] = applied ? preview[k] : measurement.ProposedOffset(key).value_or(0);
    }
    view.referenceKey = measurement.GetReferenceKey();
    view.samplesAsked = CEdKeyCalibration::kSamplesAsked;
    view.prompt = m_texts.value(TextCalibrationPrompt);
    view.progress =
        m_texts.value(TextCalibrationProgress).arg(measurement.GetMeasuredKeyCount()).arg(CEdKeyCalibration::kKeyCount);
    const int dropped = measurement.GetDroppedCount();
    const int untrusted = measurement.GetUntrustedCount();
    if (dropped > 0 || untrusted > 0)
        view.details = m_texts.value(TextCalibrationDetails).arg(dropped).arg(untrusted);
    view.hint = m_texts.value(TextCalibrationHint);
    return view;
}

void CEdOffsetWnd::DrawCalibration(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    CEdOffsetCalibrationPainter::Draw(painter, plot, GetCalibrationView());
}

QString CEdOffsetWnd::CalibrationValueText() const
{
    // The progress, and the key played last with its proposal, as the read-out shows them.
    const EdCalibrationView view = GetCalibrationView();
    QString text = view.prompt + QStringLiteral(". ") + view.progress;
    if (const int key = m_calibration.GetLastKey(); key >= 0) {
        const int value = view.ghost[static_cast<std::size_t>(key)];
        text += QStringLiteral(". %1 %2, %3 %4")
                    .arg(m_texts.value(TextKey), GetKeyName(key), m_texts.value(TextOffset),
                         value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value));
    }
    return text;
}
