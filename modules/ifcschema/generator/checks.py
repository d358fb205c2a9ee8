"""Compares a module model with the figures its module file states."""

from collections import Counter

from express.model import DefinedType
from kinds import kind_label
from late_bound_gen import late_bound_figures
from module_model import name_hash
from property_gen import PropertyModel


def module_figures(model, text, config=None):
    """Every figure that a module file may state, computed from the model
    and the module file's settings."""
    config = config or {}
    classes = model.classes
    orders = model.registration_order(), model.unregistration_order()
    kinds = Counter(kind_label(m.kind) for c in classes for m in c.members)
    lengths = [len(c.binding_name) for c in model.instantiable]
    factory_classes, slots = model.factory_slots()
    figures = {
        "text_bytes": len(text.encode("latin-1")),
        "text_lines": text.count("\n"),
        "entities": len(classes),
        "abstract": sum(c.abstract for c in classes),
        "instantiable": len(model.instantiable),
        "roots": len(model.roots),
        "enumerations": len(model.enumerations),
        "selects": len(model.selects),
        "defined_types": sum(isinstance(t, DefinedType) for t in model.schema.types.values()),
        "classes_with_own_attributes": sum(c.has_own_attributes for c in classes),
        "record_readers": sum(c.has_own_attributes or any(
            a.redeclares for a in model.schema.entities[c.name].derived) for c in classes),
        "own_explicit_attributes": sum(len(c.members) for c in classes),
        "own_inverse_attributes": sum(len(c.inverse) for c in classes),
        "select_wrapper_members": sum(len(model.select_members(s)) for s in model.selects),
        "factory_name_lengths": [min(lengths), max(lengths)],
        "units": [[u[0].name, u[-1].name, len(u)] for u in model.units],
        "unit_instantiable": [sum(not c.abstract for c in u) for u in model.units],
        "factory_slots": [len(slots), _longest_search(factory_classes, slots)],
        "registration_head": orders[0],
        "registration_tail": orders[0],
        "unregistration_head": orders[1],
        "unregistration_tail": orders[1],
        "set_selects": model.aggregate_selects("SET"),
        "list_selects": model.aggregate_selects("LIST"),
        "attribute_kinds": dict(kinds),
        "inverse_passes": len(model.forward_blocks()),
        "declared_before_supertype": _declared_before_supertype(classes),
        "registration_checkpoints": _checkpoints(classes, orders),
    }
    figures.update(late_bound_figures(model, config.get("late_bound")))
    if config.get("rx_properties") is not None:
        figures.update(PropertyModel(model, config["rx_properties"]).figures())
    return figures


def _longest_search(classes, slots):
    """The most slots the factory looks at to find one of its names."""
    mask = len(slots) - 1
    longest = 0
    for cls in classes:
        slot, looked = name_hash(cls.binding_name) & mask, 1
        while classes[slots[slot] - 1] is not cls:
            slot, looked = (slot + 1) & mask, looked + 1
        longest = max(longest, looked)
    return longest


def _declared_before_supertype(classes):
    """How many classes come before their supertype in class order."""
    position = {c.name: i for i, c in enumerate(classes)}
    return sum(1 for c in classes if c.supertype and position[c.supertype] > position[c.name])


def _checkpoints(classes, orders):
    """Per class its positions, counted from 1, in class order, registration
    order and unregistration order."""
    positions = [{name: i for i, name in enumerate(o, 1)} for o in orders]
    return {c.name: [i, positions[0][c.name], positions[1][c.name]]
            for i, c in enumerate(classes, 1)}


def compare(expected, figures):
    """Differences between the stated and the computed figures, as text."""
    errors = []
    for key, want in expected.items():
        if key not in figures:
            errors.append(f"unknown figure {key!r} in the module file")
            continue
        got = figures[key]
        # Checkpoints name only the classes the module file picks.
        if key == "registration_checkpoints":
            got = {name: got.get(name) for name in want}
        # A head or tail names as many classes as the module file states.
        if isinstance(want, list) and key.endswith(("head", "tail")):
            got = got[:len(want)] if key.endswith("head") else got[-len(want):]
        if got != want:
            errors.append(f"{key}: generated {got}, expected {want}")
    return errors
