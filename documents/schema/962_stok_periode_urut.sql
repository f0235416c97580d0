-- The sums laid out by department, level and period: a lookup of every item of a department reads
-- the department's all-time rows from a few neighbouring pages instead of one page per row, which
-- is what a cold server's first lookup waits for. Rows added later go where there is room; the
-- layout holds for the years already summed.
CLUSTER korvan_db3.gd_stok_periode USING gd_stok_periode_waktu;
