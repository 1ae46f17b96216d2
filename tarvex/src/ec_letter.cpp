// The lexer's letter test, in a file of its own so that the Ormel source
// lister can share it without linking the reader.
#include "tarvex/ec_parse.h"

int islettre(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
