#include "EdImg.h"

#include "EdSkinResources.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

namespace {
std::optional<bool> g_useSharp;

bool UseSharpImages()
{
    if (g_useSharp)
        return *g_useSharp;
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && app->devicePixelRatio() > 1.0;
}
} // namespace

QString CEdImg::ResourcePath(unsigned id, int scale)
{
    return scale > 1 ? QStringLiteral(":/skin/%1@%2x.png").arg(id).arg(scale) : QStringLiteral(":/skin/%1.png").arg(id);
}

void CEdImg::SetUseSharpImages(std::optional<bool> use)
{
    g_useSharp = use;
}

QImage CEdImg::Decode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QImage decoded;
    if (bytes.isEmpty() || !decoded.loadFromData(bytes, "PNG") || decoded.isNull())
        return {};
    return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool CEdImg::LoadFromResource(unsigned id)
{
    EdInitSkinResources();
    m_image = Decode(ResourcePath(id));
    m_sharp = QImage();
    if (m_image.isNull())
        return false;
    if (UseSharpImages()) {
        QImage sharp = Decode(ResourcePath(id, 2));
        // Only a true double of the scale-1 image may stand in for it.
        if (sharp.size() == m_image.size() * 2) {
            sharp.setDevicePixelRatio(2);
            m_sharp = std::move(sharp);
        }
    }
    return true;
}

void CEdImg::Draw(QPainter& painter, const QRect& dest, const QRect& src) const
{
    if (m_image.isNull() || dest.isEmpty() || src.isEmpty())
        return;
    if (m_sharp.isNull()) {
        painter.drawImage(dest, m_image, src);
        return;
    }
    painter.drawImage(QRectF(dest), m_sharp, QRectF(src.x() * 2, src.y() * 2, src.width() * 2, src.height() * 2));
}
