-- Master data maintained through the program.

-- A recipe line gets a key of its own, so that saving one line never touches the lines of
-- other recipes that use the same component.
ALTER TABLE korvan_db3.item_detail
  ADD COLUMN iitem_detail bigint NOT NULL DEFAULT nextval('korvan_db3.no_register');
ALTER TABLE korvan_db3.item_detail ADD CONSTRAINT item_detail_iitem_detail UNIQUE (iitem_detail);
