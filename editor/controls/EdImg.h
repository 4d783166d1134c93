#pragma once

#include <QImage>
#include <QRect>

#include <optional>

class QPainter;

// A skin image from the program's resources (":/skin/<id>.png"), kept premultiplied so that
// drawing is a single blend. Each image is decoded once and shared by every control showing it. On a screen with more than one pixel per unit the image drawn at
// scale 2 (":/skin/<id>@2x.png") is drawn instead; sizes and source rectangles stay in scale-1
// pixels.
class CEdImg
{
public:
    CEdImg() = default;
    CEdImg(const CEdImg&) = default;
    CEdImg& operator=(const CEdImg&) = default;
    virtual ~CEdImg() = default;

    //! Replaces the image with resource id; on failure the image is left empty.
    virtual bool LoadFromResource(unsigned id);
    //! Whether the scale-2 image is used: by default when the application's screens have more
    //! than one pixel per unit. Takes effect at the next load.
    static void SetUseSharpImages(std::optional<bool> use);

    bool IsNull() const { return m_size.isEmpty(); }
    int GetWidth() const { return m_size.width(); }
    int GetHeight() const { return m_size.height(); }
    const QImage& GetImage() const
    {
        Decoded();
        return m_image;
    }
    //! The scale-2 image, or null when the scale-1 image is drawn.
    const QImage& GetSharpImage() const
    {
        Decoded();
        return m_sharp;
    }
    void Destroy() { *this = CEdImg(); }

    //! Draws the part src of the image into dest, blended with its alpha.
    void Draw(QPainter& painter, const QRect& dest, const QRect& src) const;

    static QString ResourcePath(unsigned id, int scale = 1);

private:
    static QImage Decode(const QString& path);
    static QImage Skin(unsigned id, int scale);
    static QSize SkinSize(unsigned id, int scale);
    // Pixels are decoded at the first draw, so windows that are built hidden cost only their
    // images' sizes at start-up.
    void Decoded() const;

    unsigned m_id = 0;
    QSize m_size;
    bool m_useSharp = false;
    mutable bool m_decoded = false;
    mutable QImage m_image;
    mutable QImage m_sharp;
};
