/*
 * Shows the progress of a layout and takes the user's wish to stop: the button merely sets a flag,
 * which the working loop learns from the return value of Update.
 */
#include "printing/formstrprogress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

TFormStrProgress::TFormStrProgress(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormStrProgress"));
    setWindowTitle(QStringLiteral("進行状況"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    resize(320, sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormStrProgress::SetText(const QString& text)
{
    m_label->setText(text);
}

bool TFormStrProgress::Update(int index, int last)
{
    // With last at 0 or below the bar is full and the division is avoided; index 30 of 120 gives
    // 25.
    const int position = last <= 0 ? 100 : int(std::lround(double(index) / last * 100));
    m_bar->setValue(position);
    m_label->repaint();
    m_bar->repaint();
    // A click on cancel is handled here, so the flag tested next is current. Other pending slots
    // can run here too.
    QCoreApplication::processEvents();
    return !m_cancelled;
}

int TFormStrProgress::Position() const
{
    return m_bar->value();
}
