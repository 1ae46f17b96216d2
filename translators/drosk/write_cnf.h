#ifndef DROSK_WRITE_CNF_H
#define DROSK_WRITE_CNF_H

class Exp;
class NetInterface;

// One clause of at most three literals; the clauses form one list, newest
// first.
struct CnfClause {
  CnfClause(CnfClause* next, int lit1);
  CnfClause(CnfClause* next, int lit1, int lit2);
  CnfClause(CnfClause* next, int lit1, int lit2, int lit3);
  CnfClause* next;
  int lit1;
  int lit2;  // 0 when absent
  int lit3;  // 0 when absent
};

// The literal of e, with the clauses that define it added to the list.
int tseitin_encode(Exp* e);

// Assertions hold and output 0 is false (true with sat), in DIMACS form on
// outname ("stdout" for the standard output).
void write_cnf(NetInterface* net, int sat, char const* outname);

#endif
