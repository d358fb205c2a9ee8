#pragma once

namespace ObjKit
{

// One step of a circular sibling list: from null the first element, else the element
// after the current one (the output when set, else the previous), the first again at
// the end of the ring or when the current element is not of the adapter class.
template <class Adapter, class Interface>
void ringNext(Interface* pFirst, const Interface* pPrev, Interface*& pOut)
{
  if (!pPrev)
  {
    pOut = pFirst;
    return;
  }
  const Interface* pCurrent = pOut ? pOut : pPrev;
  const Adapter* pAdapter = dynamic_cast<const Adapter*>(pCurrent);
  Interface* pNext = pAdapter ? pAdapter->getNext() : nullptr;
  pOut = pNext ? pNext : pFirst;
}

// Links a new element at the end of a circular list that starts at first.
template <class Adapter>
void ringAppend(Adapter*& pFirst, Adapter* pNew)
{
  if (!pFirst)
  {
    pFirst = pNew;
    pNew->setNext(pNew);
    return;
  }
  Adapter* pLast = pFirst;
  while (pLast->getNext() && pLast->getNext() != pFirst)
    pLast = pLast->getNext();
  pLast->setNext(pNew);
  pNew->setNext(pFirst);
}

} // namespace ObjKit
