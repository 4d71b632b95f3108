#include "lookup/frmConsultas.h"
#include <QHash>

namespace consultaAnterior {
namespace {
QHash<int, Destino>& destinos()
{
    static QHash<int, Destino> d;
    return d;
}
} // namespace

void registrarDestino(int codigo, Form* ventana, Escribir escribir)
{
    destinos().insert(codigo, Destino{ventana, std::move(escribir)});
}

void quitarDestinos(Form* ventana)
{
    auto& d = destinos();
    for (auto it = d.begin(); it != d.end();) {
        if (it->ventana == ventana || !it->ventana)
            it = d.erase(it);
        else
            ++it;
    }
}

Destino destino(int codigo)
{
    auto d = destinos().value(codigo);
    return d.ventana ? d : Destino{};
}
} // namespace consultaAnterior

frmConsultas::frmConsultas()
{
    setWindowTitle(QStringLiteral("Consulta de..."));
}
