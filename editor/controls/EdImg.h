#pragma once

#include <QImage>
#include <QRect>

#include <optional>

class QPainter;

// A skin image from the program's resources (":/skin/<id>.png"), kept premultiplied so that
// drawing is a single blend. On a screen with more than one pixel per unit the image drawn at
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

    bool IsNull() const { return m_image.isNull(); }
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    const QImage& GetImage() const { return m_image; }
    //! The scale-2 image, or null when the scale-1 image is drawn.
    const QImage& GetSharpImage() const { return m_sharp; }
    void Destroy()
    {
        m_image = QImage();
        m_sharp = QImage();
    }

    //! Draws the part src of the image into dest, blended with its alpha.
    void Draw(QPainter& painter, const QRect& dest, const QRect& src) const;

    static QString ResourcePath(unsigned id, int scale = 1);

private:
    static QImage Decode(const QString& path);

    QImage m_image;
    QImage m_sharp;
};
