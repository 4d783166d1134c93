#include "EdImg.h"

#include "EdSkinResources.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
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

QImage CEdImg::Skin(unsigned id, int scale)
{
    // Many controls share an image; decoding each once keeps start-up quick and the pixels
    // shared. Resources never change, so a failed decode is remembered too. GUI thread only.
    static QHash<QPair<unsigned, int>, QImage> cache;
    const auto key = qMakePair(id, scale);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    QImage image = Decode(ResourcePath(id, scale));
    if (scale > 1 && !image.isNull())
        image.setDevicePixelRatio(scale);
    cache.insert(key, image);
    return image;
}

QSize CEdImg::SkinSize(unsigned id, int scale)
{
    static QHash<QPair<unsigned, int>, QSize> sizes;
    const auto key = qMakePair(id, scale);
    if (const auto found = sizes.constFind(key); found != sizes.cend())
        return *found;
    // The header alone: the pixels wait until the image is drawn.
    QImageReader reader(ResourcePath(id, scale), "PNG");
    const QSize size = reader.canRead() ? reader.size() : QSize();
    sizes.insert(key, size);
    return size;
}

bool CEdImg::LoadFromResource(unsigned id)
{
    EdInitSkinResources();
    *this = CEdImg();
    const QSize size = SkinSize(id, 1);
    if (size.isEmpty())
        return false;
    m_id = id;
    m_size = size;
    // Only a true double of the scale-1 image may stand in for it.
    m_useSharp = UseSharpImages() && SkinSize(id, 2) == size * 2;
    return true;
}

void CEdImg::Decoded() const
{
    if (m_decoded || m_id == 0)
        return;
    m_decoded = true;
    m_image = Skin(m_id, 1);
    if (m_useSharp)
        m_sharp = Skin(m_id, 2);
    // A header that promised more than the pixels hold.
    if (m_image.size() != m_size || (m_useSharp && m_sharp.size() != m_size * 2)) {
        m_image = QImage();
        m_sharp = QImage();
    }
}

void CEdImg::Draw(QPainter& painter, const QRect& dest, const QRect& src) const
{
    Decoded();
    if (m_image.isNull() || dest.isEmpty() || src.isEmpty())
        return;
    if (m_sharp.isNull()) {
        painter.drawImage(dest, m_image, src);
        return;
    }
    painter.drawImage(QRectF(dest), m_sharp, QRectF(src.x() * 2, src.y() * 2, src.width() * 2, src.height() * 2));
}
