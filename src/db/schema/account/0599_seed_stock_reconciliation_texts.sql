-- The texts of the stock reconciliation's windows and the refusals of its
-- group and done-mark saves (3591 a group number that is no whole number of 0 or more, 3592 a bill that
-- did not move the goods in the warehouse on its side, 3593 a
-- reconciliation that does not exist, 3594 no single goods and warehouse).
-- A number another area seeds already keeps its text: each row goes in only
-- when its number is free.

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1406, '单位' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1406);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1479, '单据编号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1479);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2871, '选择对账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2871);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2872, '账面数量' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2872);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2873, '仓库数量' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2873);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2875, '选择库存对账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2875);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2876, '仓库库存对账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2876);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2877, '库存对账明细' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2877);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2898, '仓库库存' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2898);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3104, '隐藏组' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3104);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3105, '自动分组' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3105);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3106, '完成' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3106);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3114, '组余量' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3114);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3116, '对应单据编号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3116);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3392, '显示余量为0单据' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3392);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3393, '账面库存期初' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3393);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3394, '仓库库存期初' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3394);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3395, '账面库存' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3395);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3591, '组号必须是不小于0的整数。' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3591);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3592, '这张单据没有这个商品在这个仓库的库存变化。' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3592);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3593, '没有这个库存对账，它可能已被删除。' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3593);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3594, '请选择一个具体的商品和仓库。' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3594);
