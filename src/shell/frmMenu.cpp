#include "shell/frmMenu.h"
#include "platform/Guard.h"
#include "shell/Globales.h"
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

frmMenu::frmMenu()
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Velmorantix Produccion ®"));
    lEmpresa = new QLabel(this);
    lEmpresa->setObjectName(QStringLiteral("lEmpresa"));
    lEmpresa->setAlignment(Qt::AlignCenter);
    QFont f = lEmpresa->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lEmpresa->setFont(f);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        paneles_[i] = new QLabel(this);
        paneles_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        StatusBar1->addWidget(paneles_[i], i == 4 ? 1 : 0);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(lEmpresa, 1);
    v->addWidget(StatusBar1);
    resize(720, 480);
}

void frmMenu::setPanel(int n, const QString& texto)
{
    if (n >= 1 && n <= 5)
        paneles_[n - 1]->setText(texto);
}

QString frmMenu::panel(int n) const { return n >= 1 && n <= 5 ? paneles_[n - 1]->text() : QString(); }

void frmMenu::Activate()
{
    lEmpresa->setText(gNomCorp + QStringLiteral("\n\n") + gNombreUsuario + QStringLiteral(" — ") + gNombreConexion);
}

void frmMenu::Unload(bool&)
{
    TerminarPrograma(0);
}
