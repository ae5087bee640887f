/*
 * Entry point that hands control to run, which never returns.
 */
#include "app/run.h"

int main() { jotlings::run(); }
