#include "TButton.h"

#include "TApplication.h"

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { Application->Fire(OnClick); });
}

std::string TButton::Caption() const
{
    return text().toStdString();
}

void TButton::SetCaption(std::string const& caption)
{
    setText(QString::fromStdString(caption));
}
