#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The white QR tile of a certificate card (58 by 58): the picture at the certificate's QR address
// when that address begins with "http", else the QR symbol. The symbol also shows while the
// picture loads and when it cannot be loaded. Drawn at paint time, so it stays sharp at any pixel
// ratio (the card's image export).
class CertificateQrTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 58;

    explicit CertificateQrTile(QWidget *parent = nullptr);

    // Shows the QR code at `address`; a new address drops the picture of the previous one.
    void setAddress(const QString &address);
    const QString &address() const { return m_address; }
    // True once the picture has arrived (false while the symbol shows).
    bool showsImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override { return {side, side}; }

signals:
    // The load of the current address has ended (with or without a picture).
    void loadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _finish(quint64 generation, const QImage &image);

    QString m_address;
    QImage m_image;
    quint64 m_generation = 0;
};
