/*
 * Constructs an empty message that may be given a Qt parent to own it.
 */
#include "ComMessage.h"

ComMessage::ComMessage(QObject *parent) : QObject(parent) {}
