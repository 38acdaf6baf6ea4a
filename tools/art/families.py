"""Every picture family, loaded: importing this module fills the painter registry.

The registry itself (painters.py) imports no family, so no module imports back the one that
imports it; the tools that draw (build.py, icon.py) import this module instead.
"""
import paint_chars  # noqa: F401
import paint_world  # noqa: F401
import paint_ui  # noqa: F401
import paint_map  # noqa: F401
from painters import PAINTERS, placeholder  # noqa: F401
