/*
 * Gives the abstract transport its QObject base; the destructor does no cleanup itself.
 */
#include "ICom.h"

ICom::ICom(QObject *parent) : QObject(parent) {}

ICom::~ICom() = default;
