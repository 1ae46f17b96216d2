/*
 * Hands out numbers to actions and tests from one counter, so an action and a test of the same
 * printer never share a number. Expressions are matched by pointer, and asking again for a known
 * one returns its old number with false.
 */
#include "brannick/oc_fmt_printer.h"

ActItemTab::ActItemTab(int nb_buckets, int first_number)
    : nb_buckets_(nb_buckets), buckets_(new ActItem[nb_buckets > 0 ? nb_buckets : 1]),
      next_number_(first_number), tests_(nullptr)
{
}

// Finds e in the chain that starts at first (a non-empty bucket) or appends
// it with the next number.
bool ActItemTab::lookup(ActItem* first, Exp* e, int* number, int* next_number)
{
    ActItem* item = first;
    for (;;) {
        if (item->get_exp() == e) {
            *number = item->get_act_num();
            return false;
        }
        if (item->get_next() == nullptr)
            break;
        item = item->get_next();
    }
    *number = (*next_number)++;
    item->add_next(new ActItem(e, *number));
    return true;
}

bool ActItemTab::get_action(int bucket, Exp* e, int* number)
{
    ActItem* head = &buckets_[bucket];
    // Number -1 marks a bucket not used yet; its head is filled in place, without allocation.
    if (head->get_act_num() == -1) {
        *number = next_number_++;
        head->init(e, *number, nullptr);
        return true;
    }
    return lookup(head, e, number, &next_number_);
}

bool ActItemTab::get_test(Exp* e, int* number)
{
    // Tests start from a null pointer instead, so lookup() is reached with a real item in both
    // cases.
    if (tests_ == nullptr) {
        *number = next_number_++;
        tests_ = new ActItem(e, *number);
        return true;
    }
    return lookup(tests_, e, number, &next_number_);
}
