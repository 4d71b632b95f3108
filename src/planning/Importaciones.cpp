/*
 * Reads requisition or master plan lines from worksheet rows and sends each one as a server call
 * through an EnvioPorLotes batch. Both loaders start at row 2, call respirar before reading a row
 * so a long run of skipped rows still commits and repaints, stop at a presentation of 0, skip
 * quantities that are not above 0, open a batch before each write and count a row only after the
 * server accepted it. The plan loader turns every failure into a FalloCarga naming the row; the
 * requisition loader leaves the failing row in the caller's `fila`.
 */
#include "planning/Importaciones.h"
#include "db/DbError.h"
#include "planning/EnvioPorLotes.h"
#include "platform/XlsxLector.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <stdexcept>

void ImportarLineasReq(const HojaXlsx& hoja, qint64 requerimiento, const QString& usuario, EnvioPorLotes& lote, int& fila)
{
    const QString kError = QStringLiteral("Error");
    // `fila` is the caller's variable, so after a throw it still holds the row that failed.
    for (fila = 2; fila <= 100000; ++fila) {
        lote.respirar();
        // Only an empty cell reads 0: blanks are text like any other.
        const qint64 presentacion = numeroDeCelda(hoja, fila, 1, TipoNumero::Entero32, TextoVacio::Cero).entero;
        const double cantidad = numeroDeCelda(hoja, fila, 2, TipoNumero::Decimal, TextoVacio::Cero).valor;
        if (presentacion == 0)
            break;
        // Written as a negated comparison so a NaN quantity is skipped along with zero and
        // negatives.
        if (!(cantidad > 0))
            continue;
        lote.abrir();
        db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
        c.opcion(QStringLiteral("02"))
            .integer(QStringLiteral("IdReqProduccion"), requerimiento)
            .integer(QStringLiteral("IdPresentacion"), presentacion)
            .decimal(QStringLiteral("Cantidad"), cantidad)
            .text(QStringLiteral("IdUsuario"), usuario);
        const db::Answer r = Ejecutar(c);
        // A refusal comes back as an "Error" column in the first row; an empty answer or one
        // without that column counts as accepted.
        const QString error = r.isEmpty() || !r.hasColumn(kError) ? QString() : r.value(0, kError).str();
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
        lote.aceptada();
    }
    // Reached both after the stop row and after row 100,000, so either way the last batch is
    // committed.
    lote.confirmar();
}

bool ImportarLineasPlan(const HojaXlsx& hoja, qint64 plan, EnvioPorLotes& lote)
{
    constexpr int kUltimaFila = 100000;
    const QString kError = QStringLiteral("Error");
    int fila = 0;
    // A cell read as a number: empty reads 0, text that is not a number stops the load.
    auto numero = [&](int col, TipoNumero tipo) -> LecturaNumero {
        const NumeroDeCelda n = leerNumeroDeCelda(hoja, fila, col, tipo, TextoVacio::Cero);
        // The column letter is derived from its number: column 1 gives 'A', column 3 gives 'C'.
        const auto donde = [&] { return QStringLiteral("Fila %1, columna %2").arg(fila).arg(QChar('A' + col - 1)); };
        if (n.noEsNumero)
            throw FalloCarga{kCargaNoNumero, QStringLiteral("%1: \"%2\" no es un numero").arg(donde(), n.texto)};
        if (!n.lectura.valido())
            throw FalloCarga{kCargaDesborde, n.lectura.mensaje(donde())};
        return n.lectura;
    };
    for (fila = 2; fila <= kUltimaFila; ++fila) {
        lote.respirar();
        // A, B and C are read before A is looked at: a stop row with text in B fails like any other.
        const qint64 presentacion = numero(1, TipoNumero::Entero32).entero;
        const double cantidad = numero(2, TipoNumero::Decimal).valor;
        const QString notas = hoja.texto(fila, 3);
        // The stop row commits what is open and answers true; running past row 100,000 answers
        // false below.
        if (presentacion == 0) {
            lote.confirmar();
            return true;
        }
        if (!(cantidad > 0))
            continue;
        lote.abrir();
        db::ServerCall c(QStringLiteral("zubSetProduccionMasterPlan"));
        c.add(QStringLiteral("OPCION"), QStringLiteral("02"))
            .integer(QStringLiteral("IdMasterPlan"), plan)
            .integer(QStringLiteral("IdPresentacion"), presentacion)
            .decimal(QStringLiteral("Cantidad"), cantidad)
            .text(QStringLiteral("Notas"), notas);
        db::Answer r;
        try {
            r = Ejecutar(c);
        } catch (const db::DbError& e) {
            throw FalloCarga{kCargaSentencia, QStringLiteral("Fila %1: %2").arg(fila).arg(e.description())};
        }
        const QString error = r.isEmpty() || !r.hasColumn(kError) ? QString() : r.value(0, kError).str();
        if (!error.isEmpty())
            throw FalloCarga{kCargaSentencia, QStringLiteral("Fila %1: %2").arg(fila).arg(error)};
        lote.aceptada();
    }
    lote.confirmar();
    return false;
}
