-- The texts of the warehouse stock's serial tracking and of the repair
-- records of a serial. A number another area seeds already keeps its text:
-- each row goes in only when its number is free.

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1418, '客户编号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1418);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1560, '状态' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1560);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2544, '型号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2544);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2545, '规格' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2545);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2546, '产地' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2546);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2570, '客户信息' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2570);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3156, '维修记录' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3156);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3157, '仓库库存序列号跟踪' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3157);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3171, '商品维修记录' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3171);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3172, '购买日期' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3172);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3173, '客户名称' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3173);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3174, '送修商品序列号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3174);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3175, '维修记录列表' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3175);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3177, '待修' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3177);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3178, '维修中' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3178);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3179, '已修好' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3179);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3185, '维修日期' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3185);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3186, '问题描述' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3186);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3187, '记录人' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3187);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3194, '维修记录录入' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3194);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3283, '仓库库存序列号服务' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3283);
